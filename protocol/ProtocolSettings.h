// The register's settings in "Varlendo.ini": where numbering starts, whether
// the year follows the number, and the office and operator last used on the
// card. Reading only reads; a write changes its own keys in the file as it is
// now, under a lock, so two workstations never put back each other's values.
#pragma once

#include <QDate>
#include <QString>

inline constexpr const char* kSettingsFileName = "Varlendo.ini";
// The settings file in the program folder.
QString ProtocolSettingsPath();
// What failed, as the message about the settings file names it.
QString SettingsReadingTask();
QString SettingsWritingTask();

struct NumberingSettings {
    QString start;     // "Inizio", as stored
    QString yearFlag;  // "Indicazione Anno Solare", as stored
};

// Each throws IniReadError when the file cannot be read (also a file that is
// not a regular one, or larger than IniFile::kMaxFileBytes) and
// FileWriteError when it cannot be locked or written back.
NumberingSettings ReadNumbering(const QString& path);
void WriteNumbering(const QString& path, const QString& start, bool yearFlag);

struct OfficeOperator {
    QString office;
    QString operatorName;
};
OfficeOperator ReadOfficeOperator(const QString& path);
void WriteOfficeOperator(const QString& path, const OfficeOperator& values);
// Writes the file back as it is, in its written form (created when missing).
void RewriteSettings(const QString& path);

// The start-number edit's text when it is left: empty or not a number gives
// "1"; otherwise the number rounded half up to a whole one, never below 1.
QString NormalizeStartNumber(const QString& text);

// The number "Nuovo" proposes: the start number (empty counts as 1, and
// numbering never starts below 1) plus the records already in the archive,
// followed by "/" and `year` when the trimmed flag is exactly "Sì". Returns
// false, leaving `out` alone, when the stored start is not a whole number.
bool ProposedNumber(const NumberingSettings& settings, int recordCount, int year, QString* out);

// The year a number belongs to: the year of the archive it goes into
// ("2024.prt" gives 2024), or today's when the archive's name is no year.
int ArchiveYear(const QString& archivePath, const QDate& today);
