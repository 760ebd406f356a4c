/*
 * Turns colour maps into Qt style sheets for the menu bar and tool bars. A MapColor holds either a
 * fixed RGB value or a SystemColor that is looked up in a palette whenever it is resolved. Integer
 * HLS conversion and percentage blending derive the XP map's fixed colours. PaletteColorMap
 * recomputes them from the application palette when it is created and on each
 * ApplicationPaletteChange seen by its application-wide event filter, then emits Changed.
 * ColorMapStyleSheet resolves every entry against one palette and fills one of two templates, and
 * an entry that resolves to nothing becomes transparent.
 */
#include "gui/ColorMaps.h"

#include "gui/ErrorBox.h"
#include "platform/Checked.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Each desktop colour takes a role from the Active group, except GrayText, which takes the
// Disabled text colour. Window maps to Base, the entry-field background, while Menu takes the
// palette's Window role.
QColor PaletteColor(SystemColor color, const QPalette& palette) {
    switch (color) {
    case SystemColor::BtnFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case SystemColor::BtnHighlight:
        return palette.color(QPalette::Active, QPalette::Light);
    case SystemColor::BtnShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case SystemColor::DkShadow3D:
        return palette.color(QPalette::Active, QPalette::Shadow);
    case SystemColor::GrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case SystemColor::Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::HighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColor::Menu:
        // Qt draws menus on the window colour; it has no menu colour of its own.
        return palette.color(QPalette::Active, QPalette::Window);
    case SystemColor::Window:
        return palette.color(QPalette::Active, QPalette::Base);
    case SystemColor::WindowText:
        return palette.color(QPalette::Active, QPalette::Text);
    }
    // Reached only for a value outside the enumerators; the invalid QColor turns into the fallback
    // colour in the style sheet.
    return {};
}

QColor PaletteColor(SystemColor color) {
    return PaletteColor(color, QApplication::palette());
}

MapColor MapColor::Rgb(int red, int green, int blue) {
    return Rgb(qRgb(red, green, blue));
}

// Alpha is forced to 0xff, so every Rgb colour is opaque, and two colours made from the same RGB
// but different alpha compare equal.
MapColor MapColor::Rgb(QRgb rgb) {
    MapColor result;
    result.kind_ = ColorKind::Rgb;
    result.Value = rgb | 0xff000000u;
    return result;
}

// Value stays 0, so == between two System colours depends only on the enumerator.
MapColor MapColor::System(SystemColor color) {
    MapColor result;
    result.kind_ = ColorKind::System;
    result.SystemValue = color;
    return result;
}

// Default gives an invalid QColor, which Css turns into its fallback (transparent for most
// entries).
QColor MapColor::Resolve(const QPalette& palette) const {
    switch (kind_) {
    case ColorKind::Rgb:
        return QColor::fromRgb(Value);
    case ColorKind::System:
        return PaletteColor(SystemValue, palette);
    case ColorKind::Default:
        break;
    }
    return {};
}

// ---- colour arithmetic ----

QRgb BlendColors(QRgb colour1, QRgb colour2, int32_t percentage) {
    // For example, percentage 33 with c1 0 and c2 255 gives (0 + 67*255)/100 = 170.85, rounded to
    // 171. A half case, 50 with 1 and 2, gives 1.5, rounded to the even 2. RangeChecked throws for
    // results outside 0..255.
    const auto channel = [percentage](int c1, int c2) {
        const double mixed =
            (double(percentage) * c1 + (100.0 - double(percentage)) * double(c2)) / 100.0;
        // llrint rounds halves to even in the default rounding mode.
        return RangeChecked<uint8_t>(std::llrint(mixed));
    };
    return qRgb(channel(qRed(colour1), qRed(colour2)), channel(qGreen(colour1), qGreen(colour2)),
                channel(qBlue(colour1), qBlue(colour2)));
}

namespace {

// HueUndefined is 240*2/3 = 160.
constexpr int HlsMax = 240;
constexpr int RgbMax = 255;
constexpr int HueUndefined = HlsMax * 2 / 3;

// A piecewise-linear channel level from hue. It rises from n1 to n2 over 0..39, stays at n2 over
// 40..119, falls back over 120..159 and is n1 from 160 on; adding 20 (HlsMax/12) rounds the
// division by 40. Hue is wrapped only once, which is enough for callers passing hue ± 80. For
// example, hue 20, n1 0 and n2 240 gives (240*20+20)/40 = 120.
int HueToRgb(int n1, int n2, int hue) {
    if (hue < 0)
        hue += HlsMax;
    // Hue 240 itself is kept and falls through to n1, the same result hue 0 gives.
    if (hue > HlsMax)
        hue -= HlsMax;
    if (hue < HlsMax / 6)
        return n1 + ((n2 - n1) * hue + HlsMax / 12) / (HlsMax / 6);
    if (hue < HlsMax / 2)
        return n2;
    if (hue < HlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (HlsMax * 2 / 3 - hue) + HlsMax / 12) / (HlsMax / 6);
    return n1;
}

} // namespace

// Integer arithmetic of the Windows HLS model, so that colours come out as on the original
// desktop to the last unit.
HLS ColorRGBToHLS(QRgb rgb) {
    const int r = qRed(rgb);
    const int g = qGreen(rgb);
    const int b = qBlue(rgb);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    HLS hls;
    // Adding RgbMax before dividing by 510 rounds. Pure red (255, 0, 0) gives (255*240+255)/510 =
    // 120.
    hls.Lightness = ((cMax + cMin) * HlsMax + RgbMax) / (2 * RgbMax);
    // Greys return here, which also keeps delta and cMax+cMin (zero for black) out of the
    // divisions below.
    if (cMax == cMin) {
        hls.Saturation = 0;
        hls.Hue = HueUndefined;
        return hls;
    }
    const int delta = cMax - cMin;
    // Delta is divided by the channel sum in the dark half and by 510 minus the sum in the light
    // half, each rounded. Red has delta 255 and sum 255, giving (255*240+127)/255 = 240.
    if (hls.Lightness <= HlsMax / 2)
        hls.Saturation = (delta * HlsMax + (cMax + cMin) / 2) / (cMax + cMin);
    else
        hls.Saturation =
            (delta * HlsMax + (2 * RgbMax - cMax - cMin) / 2) / (2 * RgbMax - cMax - cMin);
    // How far each channel lies below the maximum, in units of one sixth of the hue circle (40),
    // rounded.
    const int rDelta = ((cMax - r) * (HlsMax / 6) + delta / 2) / delta;
    const int gDelta = ((cMax - g) * (HlsMax / 6) + delta / 2) / delta;
    const int bDelta = ((cMax - b) * (HlsMax / 6) + delta / 2) / delta;
    // The hue starts at 0, 80 or 160 by the dominant channel and is shifted by the other two. For
    // red, gDelta = bDelta = 40 and the hue is 0.
    if (r == cMax)
        hls.Hue = bDelta - gDelta;
    else if (g == cMax)
        hls.Hue = HlsMax / 3 + rDelta - bDelta;
    else
        hls.Hue = HlsMax * 2 / 3 + gDelta - rDelta;
    // A red-dominant hue can come out as low as -40 and is wrapped into 200..239.
    if (hls.Hue < 0)
        hls.Hue += HlsMax;
    if (hls.Hue > HlsMax)
        hls.Hue -= HlsMax;
    return hls;
}

QRgb ColorHLSToRGB(const HLS& hls) {
    // Lightness and saturation are clamped to 0..240; hue is not clamped, only wrapped one turn by
    // HueToRgb.
    const int lum = std::clamp(hls.Lightness, 0, HlsMax);
    const int sat = std::clamp(hls.Saturation, 0, HlsMax);
    if (sat == 0) {
        // Greys truncate instead of rounding: lightness 120 gives 120*255/240 = 127.
        const int grey = lum * RgbMax / HlsMax;
        return qRgb(grey, grey, grey);
    }
    // magic2 is the high channel level and magic1 the low one, both on the 0..240 scale. Lightness
    // 120 with saturation 240 gives magic2 = (120*480+120)/240 = 240 and magic1 = 0, and hue 0
    // then returns (255, 0, 0).
    const int magic2 = lum <= HlsMax / 2 ? (lum * (HlsMax + sat) + HlsMax / 2) / HlsMax
                                         : lum + sat - (lum * sat + HlsMax / 2) / HlsMax;
    const int magic1 = 2 * lum - magic2;
    const auto channel = [&](int hue) {
        return std::clamp((HueToRgb(magic1, magic2, hue) * RgbMax + HlsMax / 2) / HlsMax, 0,
                          RgbMax);
    };
    // Red reads the curve a third ahead of the hue and blue a third behind it.
    return qRgb(channel(hls.Hue + HlsMax / 3), channel(hls.Hue), channel(hls.Hue - HlsMax / 3));
}

// For example, grey (200, 200, 200) has lightness 188 and saturation 0; luminance 15 raises this
// to 203, which comes back as (215, 215, 215).
QRgb GetHighLightColor(QRgb colour, int luminance) {
    HLS hls = ColorRGBToHLS(colour);
    hls.Lightness += hls.Saturation > 220 ? -luminance : luminance;
    // Beyond the scale the colour would wrap; white stays white, black stays black.
    hls.Lightness = std::clamp(hls.Lightness, 0, HlsMax);
    return ColorHLSToRGB(hls);
}

// ---- maps ----

ColorMap MakeStandardColorMap() {
    // Mostly System entries, resolved against the palette each time a sheet is built. ToolBarColor
    // is fixed, and DisabledColor, HotColor and HotFontColor stay Default, which the sheet draws
    // as transparent.
    ColorMap map;
    map.BtnFrameColor = MapColor::System(SystemColor::BtnShadow);
    map.BtnSelectedColor = MapColor::System(SystemColor::BtnFace);
    map.Color = MapColor::System(SystemColor::BtnFace);
    map.DisabledColor = MapColor::Default();
    map.DisabledFontColor = MapColor::System(SystemColor::GrayText);
    map.DisabledFontShadow = MapColor::System(SystemColor::BtnHighlight);
    map.FontColor = MapColor::System(SystemColor::WindowText);
    map.FrameBottomRightInner = MapColor::System(SystemColor::BtnShadow);
    map.FrameBottomRightOuter = MapColor::System(SystemColor::DkShadow3D);
    map.FrameTopLeftInner = MapColor::System(SystemColor::BtnHighlight);
    map.FrameTopLeftOuter = MapColor::System(SystemColor::BtnFace);
    map.HotColor = MapColor::Default();
    map.HotFontColor = MapColor::Default();
    map.SelectedFontColor = MapColor::System(SystemColor::HighlightText);
    map.ShadowColor = MapColor::System(SystemColor::BtnShadow);
    // The main window's design colours.
    map.HighlightColor = MapColor::System(SystemColor::BtnHighlight);
    map.ToolBarColor = MapColor::Rgb(249, 248, 243);
    map.MenuColor = MapColor::System(SystemColor::Menu);
    map.SelectedColor = MapColor::System(SystemColor::Highlight);
    return map;
}

// The colours are computed before the filter is installed, so the map is complete at once; this
// first Changed reaches no one, because nothing can be connected yet. Without an application
// object the colours never follow later palette changes.
PaletteColorMap::PaletteColorMap(QWidget* owner) : QObject(owner) {
    UpdateColors();
    // A change of the desktop's colours reaches the application object as an application palette
    // change (windows that were never shown are not told).
    if (qApp)
        qApp->installEventFilter(this);
}

void PaletteColorMap::UpdateColors() {
    const QPalette palette = QApplication::palette();
    const auto rgbNow = [&](SystemColor color) {
        return PaletteColor(color, palette).rgb();
    };
    // The base map's own update only sets the design-focus colour, which nothing here draws.
    Color = MapColor::System(SystemColor::BtnFace);
    MenuColor = MapColor::System(SystemColor::Window);
    // Fixed values: they follow a palette change only at the next update.
    BtnFrameColor = MapColor::Rgb(rgbNow(SystemColor::Highlight));
    BtnSelectedColor = MapColor::Rgb(rgbNow(SystemColor::BtnFace));
    DisabledFontColor = MapColor::System(SystemColor::GrayText);
    DisabledFontShadow = MapColor::System(SystemColor::BtnHighlight);
    DisabledColor = MapColor::Rgb(128, 128, 128);
    FontColor = MapColor::System(SystemColor::WindowText);
    FrameTopLeftInner = MapColor::Rgb(255, 255, 255);
    FrameTopLeftOuter = MapColor::Rgb(138, 134, 122);
    FrameBottomRightInner = MapColor::Rgb(255, 255, 255);
    FrameBottomRightOuter = MapColor::Rgb(138, 134, 122);
    // BtnFace moved by 15 on the 0..240 lightness scale; ToolBarColor copies this value below.
    HighlightColor = MapColor::Rgb(GetHighLightColor(rgbNow(SystemColor::BtnFace), 15));
    HotColor = MapColor::Default();
    HotFontColor = MapColor::Default();
    // One third highlight, two thirds white: highlight (0, 0, 255) gives (171, 171, 255).
    SelectedColor =
        MapColor::Rgb(BlendColors(rgbNow(SystemColor::Highlight), qRgb(255, 255, 255), 33));
    SelectedFontColor = MapColor::Rgb(0, 0, 0);
    ShadowColor = MapColor::System(SystemColor::DkShadow3D);
    ToolBarColor = HighlightColor;
    // Emitted on every update, even when no colour changed.
    emit Changed();
}

// Events are never swallowed, because the base eventFilter returns false.
bool PaletteColorMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        Guarded([this] { UpdateColors(); });
    return QObject::eventFilter(watched, event);
}

// ---- drawing the bars ----

namespace {

// Produces #rrggbb without alpha, and fallback for a colour that does not resolve.
QString Css(const MapColor& colour, const QPalette& palette, const QString& fallback) {
    const QColor resolved = colour.Resolve(palette);
    return resolved.isValid() ? resolved.name(QColor::HexRgb) : fallback;
}

} // namespace

// Every entry is resolved once against palette, so the sheet is a snapshot; System entries change
// only when a new sheet is built.
QString ColorMapStyleSheet(const ColorMap& map, bool xpStyle, const QPalette& palette) {
    const auto c = [&](const MapColor& colour) {
        return Css(colour, palette, QStringLiteral("transparent"));
    };
    // The text colour falls back to the palette's Text colour, not to transparent, so text stays
    // visible when FontColor is Default.
    const QString font = Css(map.FontColor, palette, palette.color(QPalette::Text).name());
    const QString disabled = c(map.DisabledFontColor);
    QString sheet;
    if (xpStyle) {
        // Flat bars; the item under the mouse is a light blend of the highlight in a highlight
        // frame, with dark text.
        const QString pressed =
            QColor::fromRgb(BlendColors(map.BtnFrameColor.Resolve(palette).rgb(),
                                        map.SelectedColor.Resolve(palette).rgb(), 50))
                .name();
        // The pressed tool-button colour is a 50/50 mix of the frame and selected colours,
        // resolved beforehand. The first arg call fills %1..%9 and the second fills the lowest
        // markers left, %10..%14; %2, %4, %6, %7, %9 and %11 are each used more than once.
        sheet = QStringLiteral(
                    "QMenuBar { background-color: %1; color: %2; spacing: 0px;"
                    " border-bottom: 1px solid %3; }"
                    "QMenuBar::item { background: transparent; padding: 2px 6px;"
                    " border: 1px solid transparent; }"
                    "QMenuBar::item:selected { background-color: %4; color: %5;"
                    " border: 1px solid %6; }"
                    "QMenuBar::item:pressed { background-color: %7; color: %2;"
                    " border: 1px solid %8; border-bottom-color: %7; }"
                    "QMenu { background-color: %7; color: %2; border: 1px solid %9; padding: 2px; }"
                    "QMenu::item { padding: 3px 24px 3px 28px; border: 1px solid transparent; }"
                    "QMenu::item:selected { background-color: %4; color: %5;"
                    " border: 1px solid %6; }"
                    "QMenu::item:disabled { color: %10; }"
                    "QMenu::separator { height: 1px; background: %11; margin: 3px 2px 3px 28px; }"
                    "QToolBar { background-color: %12; border: none; border-top: 1px solid %13;"
                    " border-bottom: 1px solid %9; spacing: 0px; padding: 1px; }"
                    "QToolBar::separator { background: %11; width: 1px; margin: 4px 3px; }"
                    "QToolButton { background: transparent; border: 1px solid transparent;"
                    " padding: 2px; }"
                    "QToolButton:hover { background-color: %4; border: 1px solid %6; }"
                    "QToolButton:pressed { background-color: %14; border: 1px solid %6; }")
                    .arg(c(map.Color), font, c(map.FrameTopLeftOuter), c(map.SelectedColor),
                         c(map.SelectedFontColor), c(map.BtnFrameColor), c(map.MenuColor),
                         c(map.ShadowColor), c(map.FrameBottomRightOuter))
                    .arg(disabled, c(map.DisabledColor), c(map.ToolBarColor),
                         c(map.FrameTopLeftInner), pressed);
    } else {
        // Raised 3-D bars; the item under the mouse is solid highlight with highlight text, a hot
        // tool button gets a raised frame and a pressed one a sunken frame.
        sheet =
            QStringLiteral(
                "QMenuBar { background-color: %1; color: %2; spacing: 0px; }"
                "QMenuBar::item { background: transparent; padding: 3px 7px; }"
                "QMenuBar::item:selected, QMenuBar::item:pressed { background-color: %3;"
                " color: %4; }"
                "QMenu { background-color: %1; color: %2; border: 2px outset %5; padding: 1px; }"
                "QMenu::item { padding: 3px 24px 3px 28px; }"
                "QMenu::item:selected { background-color: %3; color: %4; }"
                "QMenu::item:disabled { color: %6; }"
                "QMenu::separator { height: 2px; border-top: 1px solid %7;"
                " border-bottom: 1px solid %8; margin: 3px 1px; }"
                "QToolBar { background-color: %9; border-top: 1px solid %8;"
                " border-bottom: 1px solid %7; spacing: 0px; padding: 1px; }"
                "QToolBar::separator { width: 2px; border-left: 1px solid %7;"
                " border-right: 1px solid %8; margin: 3px 2px; }"
                "QToolButton { background: transparent; border: 1px solid transparent;"
                " padding: 2px; }"
                "QToolButton:hover { border-style: solid; border-width: 1px;"
                " border-color: %8 %7 %7 %8; }"
                "QToolButton:pressed { border-style: solid; border-width: 1px;"
                " border-color: %7 %8 %8 %7; background-color: %10; }")
                .arg(c(map.MenuColor), font, c(map.SelectedColor), c(map.SelectedFontColor),
                     c(map.Color), disabled, c(map.ShadowColor), c(map.HighlightColor),
                     c(map.ToolBarColor))
                .arg(c(map.BtnSelectedColor));
    }
    // In the standard sheet, the one-argument second arg fills %10 with BtnSelectedColor.
    // ShadowColor (%7) and HighlightColor (%8) form the dark and light edges of every raised or
    // sunken border.
    return sheet;
}

// Uses the application palette of this moment, so the bar keeps these colours until ApplyColorMap
// runs again.
void ApplyColorMap(QWidget* bar, const ColorMap& map, bool xpStyle) {
    bar->setStyleSheet(ColorMapStyleSheet(map, xpStyle, QApplication::palette()));
}
