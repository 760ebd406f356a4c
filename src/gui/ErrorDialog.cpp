#include "gui/HelpKeys.h"
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QVariant>

namespace {

// The help page an error box opens on F1: the one about what the message is about, known by its
// words; else the page of the window it stands over.
int HelpContextOfMessage(const QString& text, const QWidget* over) {
    struct Topic {
        const char* Words;
        int Context;
    };
    // The join's own words first: its messages may name WAV files too.
    static const Topic topics[] = {
        {"Copying Cancelled", 32},
        {"disk space", 32},
        {"2Gb", 32},
        {"Cannot create file", 32},
        {"Error writing file", 32},
        {"joined", 32},
        {"CUE sheet", 32},
        {"wave device", 35},
        {"soundcard", 35},
        {"sound output", 35},
        {"WAV", 31},
        {"Wave file", 31},
        {"Cannot open file", 31},
        {"track list is full", 31},
        {"track's path", 31},
    };
    for (const Topic& topic : topics)
        if (text.contains(QLatin1String(topic.Words)))
            return topic.Context;
    return HelpContextOf(over);
}

} // namespace

void ShowErrorDialog(const std::string& text) {
    QWidget* over = QApplication::activeWindow();
    const QString message = QString::fromStdString(text);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brindle"), message, QMessageBox::Ok,
                    over);
    box.setProperty("HelpContext", HelpContextOfMessage(message, over));
    box.exec();
}
