#include "platform/IniFile.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <charconv>
#include <limits>

namespace {

const QString NumberTag = QStringLiteral("dword:");
const QString TextTag = QStringLiteral("sz:");

enum class TValueKind { Absent, Number, Text, Other };

struct TStoredValue {
    TValueKind Kind = TValueKind::Absent;
    int32_t Number = 0;
    QString Text;
};

QString Key(const std::string& section, const std::string& ident) {
    return QString::fromStdString(section) + u'/' + QString::fromStdString(ident);
}

// "dword:" followed by exactly eight hexadecimal digits.
bool ParseNumber(const QString& text, int32_t& number) {
    if (!text.startsWith(NumberTag) || text.size() != NumberTag.size() + 8)
        return false;
    bool ok = false;
    const uint32_t bits = text.mid(NumberTag.size()).toUInt(&ok, 16);
    if (!ok)
        return false;
    number = static_cast<int32_t>(bits); // the registry keeps the two's-complement bits
    return true;
}

TStoredValue Stored(const QSettings& settings, const std::string& section,
                    const std::string& ident) {
    const QVariant value = settings.value(Key(section, ident));
    TStoredValue stored;
    if (!value.isValid())
        return stored;
    if (value.metaType().id() != QMetaType::QString) {
        stored.Kind = TValueKind::Other;
        return stored;
    }
    const QString text = value.toString();
    if (ParseNumber(text, stored.Number)) {
        stored.Kind = TValueKind::Number;
    } else {
        stored.Kind = TValueKind::Text;
        stored.Text = text.startsWith(TextTag) ? text.mid(TextTag.size()) : text;
    }
    return stored;
}

[[noreturn]] void RaiseInvalidType(const std::string& ident) {
    throw EConvertError("Invalid data type for '" + ident + "'");
}

// A decimal 32-bit integer with an optional sign and nothing else.
bool ParseDecimal(const QString& text, int32_t& value) {
    const std::string digits = text.toStdString();
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-')
            return false;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

} // namespace

TRegistryIniFile::TRegistryIniFile()
    : Settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Harrowgate"),
                                           QStringLiteral("Brindle"))) {
    // The key is created when missing; a folder that cannot be made shows up at the first write.
    const QString fileName = Settings->fileName();
    if (!QFileInfo::exists(fileName)) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile file(fileName);
        (void)file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
}

TRegistryIniFile::~TRegistryIniFile() = default;

std::string TRegistryIniFile::ReadString(const std::string& section, const std::string& ident,
                                         const std::string& def) const {
    const TStoredValue stored = Stored(*Settings, section, ident);
    switch (stored.Kind) {
    case TValueKind::Absent:
        return def;
    case TValueKind::Text:
        return stored.Text.toStdString();
    default:
        RaiseInvalidType(ident);
    }
}

int32_t TRegistryIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                      int32_t def) const {
    const TStoredValue stored = Stored(*Settings, section, ident);
    switch (stored.Kind) {
    case TValueKind::Absent:
        return def;
    case TValueKind::Number:
        return stored.Number;
    case TValueKind::Text: {
        int32_t value = 0;
        return ParseDecimal(stored.Text, value) ? value : def;
    }
    default:
        RaiseInvalidType(ident);
    }
}

bool TRegistryIniFile::ReadBool(const std::string& section, const std::string& ident,
                                bool def) const {
    // A flag is a byte: 256 is off, 257 is on.
    return (ReadInteger(section, ident, def ? 1 : 0) & 0xFF) != 0;
}

void TRegistryIniFile::WriteString(const std::string& section, const std::string& ident,
                                   const std::string& value) {
    QString text = QString::fromStdString(value);
    if (text.startsWith(NumberTag) || text.startsWith(TextTag))
        text.prepend(TextTag);
    Put(section, ident, text);
}

void TRegistryIniFile::WriteInteger(const std::string& section, const std::string& ident,
                                    int32_t value) {
    if (Stored(*Settings, section, ident).Kind == TValueKind::Text) {
        WriteString(section, ident, std::to_string(value));
        return;
    }
    Put(section, ident,
        NumberTag + QStringLiteral("%1").arg(static_cast<uint32_t>(value), 8, 16, QChar(u'0')));
}

void TRegistryIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

std::string TRegistryIniFile::FileName() const {
    return Settings->fileName().toStdString();
}

void TRegistryIniFile::Put(const std::string& section, const std::string& ident,
                           const QString& text) {
    Settings->setValue(Key(section, ident), text);
    Settings->sync();
    if (Settings->status() != QSettings::NoError)
        throw ERegistryError("Failed to create key " + section);
}
