#pragma once
// The maker's addresses and notice, kept in one place.

// Home page, as opened by the browser.
inline constexpr const char* MakerHomePage = "https://www.harrowgate.example/";
// The home page as the About box shows it (without the scheme).
inline constexpr const char* MakerWebSite = "www.harrowgate.example";
inline constexpr const char* MakerEmail = "brindle@harrowgate.example";
// The e-mail address as handed to the desktop.
inline constexpr const char* MakerMailTo = "mailto:brindle@harrowgate.example";
// The one line of notice text in the About box.
inline constexpr const char* MakerNotice = "Freeware from Harrowgate Software";
