/*
 * Routes the program's help requests: ApplicationHelpCommand passes a command to the stored help
 * event, and HelpHandler::HandleHelp, which can serve as that event, has the viewer show either
 * the table of contents or the page named by a context's topic.
 */
#include "gui/HelpSystem.h"

#include "gui/HtmlHlp.h"
#include "support/HelpMap.h"

#include <utility>

namespace {

// A function-local static, so the event is built on first use, whatever the order in which other
// statics are set up.
HelpEventHandler& HelpEvent() {
    static HelpEventHandler event;
    return event;
}

} // namespace

void SetApplicationHelpEvent(HelpEventHandler event) {
    HelpEvent() = std::move(event);
}

void ApplicationHelpCommand(uint16_t command, int32_t data) {
    // Starts true, but neither this flag nor the event's result is read after the call.
    bool callHelp = true;
    if (HelpEvent())
        HelpEvent()(command, data, callHelp);
}

bool HelpHandler::HandleHelp(uint16_t command, int32_t data, bool& callHelp) {
    // The viewer is owned by no window of ours, hence the null owner.
    if (command == HelpContents) {
        HtmlHelp(nullptr, HelpFile, HelpDisplayToc, 0);
    } else if (command == HelpContext) {
        // With no TopicName set, the topic is empty and TopicAddress gets an empty name.
        const std::string topic =
            TopicName ? TopicName(static_cast<uint32_t>(data)) : std::string();
        HtmlHelp(nullptr, TopicAddress(HelpFile, topic), HelpDisplayTopic, 0);
    }
    callHelp = false;
    return true;
}

void HelpHandler::ShowContents() {
    bool callHelp = false;
    HandleHelp(HelpContents, 0, callHelp);
}

HelpHandler& HTMLHelp() {
    static HelpHandler handler;
    return handler;
}
