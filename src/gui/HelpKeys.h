#pragma once
// F1 routing: F1 becomes a context request to the application's help event (HelpSystem).
// A widget, window or menu command carries its help context as the int property "HelpContext";
// 0 or none means it has none.

class QAction;
class QWidget;

// Installs the application-wide F1 handling; again does nothing. F1 on a focused control asks
// for the help context of that control or of its nearest enclosing control or window that has
// one (nothing when none has one); F1 while a menu command is highlighted asks for the
// command's context, or the active window's when the command has none.
void InstallHelpKeys();

// The context F1 asks for with widget focused: its own, else its nearest enclosing widget's up
// to and including its window (a pop-up counts as part of the control that opened it); 0 when
// none has one.
int HelpContextOf(const QWidget* widget);
