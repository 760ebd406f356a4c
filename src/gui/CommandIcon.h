#pragma once
// The pictures of commands and tracks: the desktop's icon theme first, Qt's own standard icons
// where the theme has none.

#include <QIcon>
#include <QStyle>

// The theme's icon `themeName` (a freedesktop icon name), else the style's `fallback`. Its
// disabled form is greyed and faded, so that a disabled command looks disabled even when its
// picture is mostly white or grey to begin with.
QIcon CommandIcon(const char* themeName, QStyle::StandardPixmap fallback);
