#pragma once
// The application's help: its help file, its help event, and HelpHandler, the handler every help
// request of the program ends in. F1 on a control or a highlighted menu command becomes a
// context request (HelpKeys); the Help menu's contents command asks for the table of contents.

#include <cstdint>
#include <functional>
#include <string>

// Application help commands.
constexpr uint16_t HelpContents = 0; // the table of contents
constexpr uint16_t HelpContext = 1;  // the topic of a help context (data: the context number)

// The application's help event: gets every help command with its data; callHelp tells whether
// the application should run a help program of its own after it.
using HelpEventHandler = std::function<bool(uint16_t command, int32_t data, bool& callHelp)>;
void SetApplicationHelpEvent(HelpEventHandler event);
// Hands a help command to the application's help event; nothing when none is set.
void ApplicationHelpCommand(uint16_t command, int32_t data);

class HelpHandler {
public:
    // The application's help file: the folder of help pages, set by the main window's creation.
    std::string HelpFile;
    // Turns a help context into a topic name; empty (the empty topic) until the main window
    // assigns HelpTopicName.
    std::function<std::string(uint32_t context)> TopicName;

    // The application's help event handler: HelpContents shows the table of contents of the
    // help file, HelpContext the page of the context's topic; other commands do nothing. Sets
    // callHelp to false and returns true in every case; the viewer's result is not examined.
    bool HandleHelp(uint16_t command, int32_t data, bool& callHelp);
    // HandleHelp(HelpContents, 0).
    void ShowContents();
};

// The one help handler of the program; it exists before any window.
HelpHandler& HTMLHelp();
