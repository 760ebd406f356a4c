#pragma once
// TRegistryIniFile: the settings key of the current user, kept as an INI file through QSettings
// ($XDG_CONFIG_HOME/Harrowgate/Brindle.ini). Sections are INI groups, identifiers are values.
//
// The file keeps the typed values of a registry:
// - a number value is written as "dword:" and eight hexadecimal digits, as in an exported
//   registry file ("Width=dword:000001ce");
// - a text value is written as the text itself ("Wave%20Directory=/home/pat/wav"); a text that
//   begins with "dword:" or "sz:" is written with "sz:" before it, so it is never taken for a
//   number. A value written by hand ("Tool%20Tips=1") is therefore text;
// - anything else QSettings can hold (a list "1, 2", "@ByteArray(...)", "@Variant(...)") is a
//   value of another type, which no read accepts.
// Every write is synced to the file at once; nothing is cached here.

#include <cstdint>
#include <memory>
#include <string>

class QSettings;
class QString;

class TRegistryIniFile {
public:
    // Opens the key of organisation "Harrowgate", application "Brindle", creating the empty file
    // when it is missing. Never reports an error.
    TRegistryIniFile();
    ~TRegistryIniFile();
    TRegistryIniFile(const TRegistryIniFile&) = delete;
    TRegistryIniFile& operator=(const TRegistryIniFile&) = delete;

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
    std::string FileName() const;

private:
    // Stores text and syncs; "Failed to create key SECTION" when the file cannot be written.
    void Put(const std::string& section, const std::string& ident, const QString& text);

    std::unique_ptr<QSettings> Settings;
};
