// Colour maps: blending, the HLS highlight variant, the XP map derived from the palette and the
// standard map's design colours.

#include "gui/ColorMaps.h"

#include "platform/Exception.h"

#include <QApplication>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Every role the maps read, each a different colour.
QPalette TestPalette() {
    // Starting from the running application palette keeps every role not set here unchanged; the
    // tests compare only the roles set below.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(236, 233, 216));
    palette.setColor(QPalette::Light, QColor(250, 250, 251));
    palette.setColor(QPalette::Dark, QColor(160, 161, 162));
    palette.setColor(QPalette::Shadow, QColor(113, 111, 100));
    palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
    palette.setColor(QPalette::HighlightedText, QColor(254, 253, 252));
    palette.setColor(QPalette::Window, QColor(241, 242, 243));
    palette.setColor(QPalette::Base, QColor(255, 254, 250));
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    // Disabled Text is set only in the Disabled group. DisabledFontColor expects exactly this
    // value, so the map reads that group and not the active Text 1,2,3.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(172, 168, 153));
    return palette;
}

// Sets the application palette for one test and puts the old one back.
struct PaletteScope {
    // The palette in force is saved before the new one is applied, and the destructor restores it
    // even when an EXPECT fails.
    explicit PaletteScope(const QPalette& palette) : saved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(saved); }
    QPalette saved;
};

// Resolves against the palette in force at call time, so System-kind colours read whichever
// PaletteScope is current.
QRgb Rgb(const MapColor& colour) {
    return colour.Resolve(QApplication::palette()).rgb();
}

} // namespace

// colour1 gets percentage/100 of the weight. Example: 49 at 33% against 255 gives 49*0.33 +
// 255*0.67 = 187.02, so 187. With 100% the result is colour1, and with 0% it is colour2.
TEST(BlendColors, MixesPerChannelRoundingHalvesToEven) {
    struct Case {
        QRgb colour1, colour2;
        int percentage;
        QRgb expected;
    } cases[] = {
        {qRgb(0, 0, 255), qRgb(255, 255, 255), 33, qRgb(171, 171, 255)},
        {qRgb(49, 106, 197), qRgb(255, 255, 255), 33, qRgb(187, 206, 236)},
        // 0.5, 1.5 and 127.5: halves go to the even neighbour.
        {qRgb(1, 3, 255), qRgb(0, 0, 0), 50, qRgb(0, 2, 128)},
        {qRgb(10, 20, 30), qRgb(200, 100, 50), 100, qRgb(10, 20, 30)},
        {qRgb(10, 20, 30), qRgb(200, 100, 50), 0, qRgb(200, 100, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColors(c.colour1, c.colour2, c.percentage), c.expected)
            << std::hex << c.colour1 << " " << c.colour2 << " " << std::dec << c.percentage;
}

TEST(BlendColors, ChannelOutsideAByteIsOutOfRange) {
    // 101% of 255 and -1% of 0 with 101% of 255: both 257.55.
    for (int percentage : {101, -1}) {
        // For both percentages the white operand is the one weighted 1.01, so one channel goes
        // past 255 and the other stays in range.
        const QRgb first = percentage > 100 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        const QRgb second = percentage > 100 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        try {
            BlendColors(first, second, percentage);
            // Reached only if no exception was thrown; the catch also checks the exact message.
            ADD_FAILURE() << percentage;
        } catch (const OutOfRangeError& e) {
            EXPECT_STREQ(e.what(), "Range check error");
        }
    }
}

TEST(HighLightColor, StepsLightnessOnTheWindowsHlsScale) {
    // Lightness and saturation run from 0 to 240. Grey has saturation 0 and is reported with hue
    // 160.
    EXPECT_EQ(ColorRGBToHLS(qRgb(128, 128, 128)), (HLS{160, 120, 0}));
    EXPECT_EQ(ColorRGBToHLS(qRgb(0, 0, 255)), (HLS{160, 120, 240}));
    EXPECT_EQ(ColorRGBToHLS(qRgb(236, 233, 216)), (HLS{34, 213, 83}));
    struct Case {
        QRgb colour, expected;
    } cases[] = {
        {qRgb(128, 128, 128), qRgb(143, 143, 143)}, // grey: lighter
        {qRgb(0, 0, 0), qRgb(15, 15, 15)},
        {qRgb(255, 255, 255), qRgb(255, 255, 255)}, // lightness held at 240
        {qRgb(0, 0, 255), qRgb(0, 0, 223)},         // saturation 240 > 220: darker
        {qRgb(236, 233, 216), qRgb(247, 245, 238)},
    };
    // The step is 15 lightness units. Blue, at saturation 240, moves down from 120 to 105, giving
    // blue channel 223; grey moves up.
    for (const Case& c : cases)
        EXPECT_EQ(GetHighLightColor(c.colour, 15), c.expected) << std::hex << c.colour;
}

// SelectedColor is Highlight blended 33% with white, the same numbers as the BlendColors cases,
// and BtnFrameColor is Highlight itself.
TEST(XPColorMap, UpdateColorsDerivesEveryColourFromThePalette) {
    struct Case {
        QRgb highlight, selected;
    } cases[] = {
        {qRgb(0, 0, 255), qRgb(171, 171, 255)},
        {qRgb(49, 106, 197), qRgb(187, 206, 236)},
    };
    for (const Case& c : cases) {
        QPalette palette = TestPalette();
        palette.setColor(QPalette::Highlight, QColor::fromRgb(c.highlight));
        // The scope comes before the map, so the map is built under this case's Highlight.
        PaletteScope scope(palette);
        PaletteColorMap map(nullptr);
        EXPECT_EQ(Rgb(map.SelectedColor), c.selected);
        EXPECT_EQ(Rgb(map.BtnFrameColor), c.highlight);
    }

    PaletteScope scope(TestPalette());
    PaletteColorMap map(nullptr);
    using K = MapColor::ColorKind;
    struct Expect {
        const char* name;
        // A reference binds each row to the live field of the map, so the table checks the map,
        // not a copy.
        const MapColor& colour;
        K kind;
        QRgb rgb;
    } expected[] = {
        {"Color", map.Color, K::System, qRgb(236, 233, 216)},
        {"MenuColor", map.MenuColor, K::System, qRgb(255, 254, 250)},
        {"BtnFrameColor", map.BtnFrameColor, K::Rgb, qRgb(49, 106, 197)},
        {"BtnSelectedColor", map.BtnSelectedColor, K::Rgb, qRgb(236, 233, 216)},
        {"DisabledFontColor", map.DisabledFontColor, K::System, qRgb(172, 168, 153)},
        {"DisabledFontShadow", map.DisabledFontShadow, K::System, qRgb(250, 250, 251)},
        {"DisabledColor", map.DisabledColor, K::Rgb, qRgb(128, 128, 128)},
        {"FontColor", map.FontColor, K::System, qRgb(1, 2, 3)},
        {"FrameTopLeftInner", map.FrameTopLeftInner, K::Rgb, qRgb(255, 255, 255)},
        {"FrameTopLeftOuter", map.FrameTopLeftOuter, K::Rgb, qRgb(138, 134, 122)},
        {"FrameBottomRightInner", map.FrameBottomRightInner, K::Rgb, qRgb(255, 255, 255)},
        {"FrameBottomRightOuter", map.FrameBottomRightOuter, K::Rgb, qRgb(138, 134, 122)},
        {"HighlightColor", map.HighlightColor, K::Rgb, qRgb(247, 245, 238)},
        {"SelectedColor", map.SelectedColor, K::Rgb, qRgb(187, 206, 236)},
        {"SelectedFontColor", map.SelectedFontColor, K::Rgb, qRgb(0, 0, 0)},
        {"ShadowColor", map.ShadowColor, K::System, qRgb(113, 111, 100)},
        {"ToolBarColor", map.ToolBarColor, K::Rgb, qRgb(247, 245, 238)},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(e.colour.Kind(), e.kind) << e.name;
        EXPECT_EQ(Rgb(e.colour), e.rgb) << e.name;
    }
    EXPECT_EQ(map.HotColor.Kind(), K::Default);
    EXPECT_EQ(map.HotFontColor.Kind(), K::Default);
    // Default-kind colours resolve to an invalid QColor, so a drawer can tell that no colour is
    // set.
    EXPECT_FALSE(map.HotColor.Resolve(QApplication::palette()).isValid());
}

TEST(XPColorMap, FollowsAChangeOfTheApplicationPalette) {
    PaletteScope scope(TestPalette());
    QWidget owner;
    // The owner widget's parent link deletes the map, so there is no explicit delete.
    auto* map = new PaletteColorMap(&owner);
    int changed = 0;
    QObject::connect(map, &PaletteColorMap::Changed, [&changed] { ++changed; });
    EXPECT_EQ(Rgb(map->BtnFrameColor), qRgb(49, 106, 197));

    QPalette palette = TestPalette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    QApplication::setPalette(palette);
    // At least once, since one palette change may send Changed more than once.
    EXPECT_GE(changed, 1);
    EXPECT_EQ(Rgb(map->BtnFrameColor), qRgb(0, 0, 255));
    // Derived Rgb values are worked out again too: SelectedColor becomes the 33% blend of the new
    // blue, 171,171,255.
    EXPECT_EQ(Rgb(map->SelectedColor), qRgb(171, 171, 255));
}

TEST(StandardColorMap, HoldsTheDesignColours) {
    PaletteScope scope(TestPalette());
    const ColorMap map = MakeStandardColorMap();
    // The standard map holds references to system colours and one literal RGB value, so equality
    // compares kinds and values, not resolved colours.
    EXPECT_EQ(map.HighlightColor, MapColor::System(SystemColor::BtnHighlight));
    EXPECT_EQ(map.ToolBarColor, MapColor::Rgb(249, 248, 243));
    EXPECT_EQ(map.MenuColor, MapColor::System(SystemColor::Menu));
    EXPECT_EQ(map.SelectedColor, MapColor::System(SystemColor::Highlight));
    // References follow the palette at drawing time.
    EXPECT_EQ(Rgb(map.SelectedColor), qRgb(49, 106, 197));
    // Menu resolves to the Window role, 241,242,243, not to Base.
    EXPECT_EQ(Rgb(map.MenuColor), qRgb(241, 242, 243));
}

TEST(ApplyColorMap, ToolBarIsDrawnInTheUnusedColourOfEitherMap) {
    PaletteScope scope(TestPalette());
    // A PaletteColorMap is copied into a ColorMap value in the table below, so ApplyColorMap gets
    // plain ColorMaps in both cases.
    PaletteColorMap xp(nullptr);
    struct Case {
        ColorMap map;
        bool xpStyle;
        QRgb background;
    } cases[] = {
        {xp, true, qRgb(247, 245, 238)},
        {MakeStandardColorMap(), false, qRgb(249, 248, 243)},
    };
    for (const Case& c : cases) {
        QToolBar bar;
        bar.resize(200, 30);
        ApplyColorMap(&bar, c.map, c.xpStyle);
        // grab renders the toolbar offscreen, so the test needs no shown window.
        const QImage image = bar.grab().toImage();
        // A point inside the bar, clear of its frame lines.
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) | 0xff000000u,
                  c.background | 0xff000000u)
            << c.xpStyle;
    }
}
