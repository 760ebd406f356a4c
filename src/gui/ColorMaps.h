#pragma once
// Colour maps for the menu bar and tool bars: the program's own XP-style map, whose colours
// follow the desktop's palette, and the standard map. A map is a plain set of colours; a bar
// "takes" a map through the style sheet ApplyColorMap builds from it.

#include <QColor>
#include <QObject>
#include <QPalette>

#include <cstdint>

class QMenuBar;
class QWidget;

// The desktop colours a map may refer to; each is looked up in the application palette when
// the bar is drawn, so it follows a later change of the palette.
enum class SystemColor {
    BtnFace,
    BtnHighlight,
    BtnShadow,
    DkShadow3D,
    GrayText,
    Highlight,
    HighlightText,
    Menu,
    Window,
    WindowText,
};

// The palette colour standing in for a desktop colour.
QColor PaletteColor(SystemColor color, const QPalette& palette);
QColor PaletteColor(SystemColor color);

// One colour of a map: a fixed RGB value, a reference to a desktop colour, or the bar's own
// default colour.
class MapColor {
public:
    enum class ColorKind { Rgb, System, Default };

    MapColor() = default;
    static MapColor Rgb(int red, int green, int blue);
    static MapColor Rgb(QRgb rgb);
    static MapColor System(SystemColor color);
    static MapColor Default() { return MapColor(); }

    ColorKind Kind() const { return kind_; }
    // The colour as drawn with palette; an invalid QColor for Default.
    QColor Resolve(const QPalette& palette) const;

    bool operator==(const MapColor&) const = default;

private:
    ColorKind kind_ = ColorKind::Default;
    QRgb Value = 0;
    SystemColor SystemValue = SystemColor::BtnFace;
};

// The colours an action bar is drawn with.
struct ColorMap {
    MapColor BtnFrameColor;
    MapColor BtnSelectedColor;
    MapColor Color;
    MapColor DisabledColor;
    MapColor DisabledFontColor;
    MapColor DisabledFontShadow;
    MapColor FontColor;
    MapColor FrameBottomRightInner;
    MapColor FrameBottomRightOuter;
    MapColor FrameTopLeftInner;
    MapColor FrameTopLeftOuter;
    MapColor HighlightColor;
    MapColor HotColor;
    MapColor HotFontColor;
    MapColor MenuColor;
    MapColor SelectedColor;
    MapColor SelectedFontColor;
    MapColor ShadowColor;
    MapColor ToolBarColor;
};

// The standard map with the main window's design colours: HighlightColor the button highlight,
// ToolBarColor RGB (249, 248, 243), MenuColor the menu colour, SelectedColor the highlight.
ColorMap MakeStandardColorMap();

// The XP-style map. Its colours are derived from the application palette when it is created and
// again whenever that palette changes; Changed() tells the bars using it to redraw.
class PaletteColorMap : public QObject, public ColorMap {
    Q_OBJECT
public:
    // owner: the window that owns the map (the main window).
    explicit PaletteColorMap(QWidget* owner);

    // Sets every colour from the application palette at this moment.
    void UpdateColors();

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Per channel: round((percentage * colour1 + (100 - percentage) * colour2) / 100), halves to
// even. "Range check error" when a channel falls outside 0..255 (a percentage outside 0..100).
QRgb BlendColors(QRgb colour1, QRgb colour2, int32_t percentage);

// Hue, lightness and saturation on the 0..240 scale (hue 160 and saturation 0 for a grey).
struct HLS {
    int Hue = 0;
    int Lightness = 0;
    int Saturation = 0;
    bool operator==(const HLS&) const = default;
};
HLS ColorRGBToHLS(QRgb rgb);
QRgb ColorHLSToRGB(const HLS& hls);

// colour with its lightness raised by `luminance` when its saturation is at most 220, else
// lowered by it; the lightness stays within 0..240.
QRgb GetHighLightColor(QRgb colour, int luminance);

// The style sheet that draws a bar (menu bar with its menus, or tool bar) with map: the XP look
// when xpStyle, the standard look otherwise. System colours are resolved with palette.
QString ColorMapStyleSheet(const ColorMap& map, bool xpStyle, const QPalette& palette);
// Gives bar the look of ColorMapStyleSheet with the application palette.
void ApplyColorMap(QWidget* bar, const ColorMap& map, bool xpStyle);
