#pragma once
// RegistryIniFile: the settings key of the current user, kept as an INI file
// ($XDG_CONFIG_HOME/Harrowgate/Brindle.ini). Sections are INI groups, identifiers are keys.
//
// The file keeps the typed values of a registry, in the form earlier versions wrote it:
// - names are written with every character but letters, digits, "_", "-" and "." as %XX
//   ("Wave%20Directory"), and read back the same way;
// - a number value is written as "dword:" and eight hexadecimal digits, as in an exported
//   registry file ("Width=dword:000001ce");
// - a text value is written as the text itself, quoted and escaped where INI needs it
//   ("Wave%20Directory=\"/home/pat/Music, live\""); a text that begins with "dword:" or "sz:"
//   is written with "sz:" before it, so it is never taken for a number, and one that begins
//   with "@" with "@@". A value typed by hand ("Gap%20Length=5") is text, read whole: a comma
//   makes no list;
// - a value written as "@ByteArray(...)", "@Variant(...)" and the like is a value of another
//   type, which no read accepts.
// Lines that are neither a section, a "name=value" pair nor a comment are kept as they are and
// otherwise ignored. Every read sees the file as it is now; every write replaces the file at
// once (a new file renamed over the old one), so a failed write never leaves half a file.

#include <cstdint>
#include <string>

class RegistryIniFile {
public:
    // Opens the key of organisation "Harrowgate", application "Brindle", creating the empty file
    // when it is missing. Never reports an error.
    RegistryIniFile();
    // The same over another file (tests).
    explicit RegistryIniFile(std::string fileName);

    // Set once a failed write of this store has been told to the user, who hears of it once.
    bool WriteFailureReported = false;

    // A text value; def when absent. Another type raises "Invalid data type for 'ident'".
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    // A number value as it is; a text value as decimal (def when it is not a valid integer); def
    // when absent. Another type raises "Invalid data type for 'ident'".
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def) const;
    // ReadInteger with def as 1 or 0; only the lowest 8 bits count, any non-zero byte is on.
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;

    // Writes a text value.
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);
    // Writes a number value, or the decimal text when a text value of that name exists.
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    // WriteInteger of 1 or 0.
    void WriteBool(const std::string& section, const std::string& ident, bool value);

    // Full name of the file behind the key.
    const std::string& FileName() const { return File; }

    // Errors: a file that exists but cannot be read raises "Cannot open file "NAME". REASON"
    // at every read and write (nothing is written over what could not be read); a write that
    // cannot replace the file raises RegistryError "Failed to create key SECTION" naming the
    // file and the system's reason. Every error names the file.

private:
    // Stores the raw value text of section/ident and replaces the file.
    void Put(const std::string& section, const std::string& ident, const std::string& text);

    std::string File;
};

// The settings file of organisation "Harrowgate", application "Brindle" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::string UserSettingsFileName();
