// The register's settings in "Varlendo.ini": where numbering starts, whether
// the year follows the number, and the office and operator last used on the
// card. Every use reads the whole file and writes it back whole, also after
// reading only, so a missing file comes into being at its first use.
#pragma once

#include <QDate>
#include <QString>

inline constexpr const char* kSettingsFileName = "Varlendo.ini";
// The settings file in the program folder.
QString ProtocolSettingsPath();

struct NumberingSettings {
    QString start;     // "Inizio", as stored
    QString yearFlag;  // "Indicazione Anno Solare", as stored
};

// Each throws IniReadError when the file cannot be read and FileWriteError
// when it cannot be written back.
NumberingSettings ReadNumbering(const QString& path);
void WriteNumbering(const QString& path, const QString& start, bool yearFlag);

struct OfficeOperator {
    QString office;
    QString operatorName;
};
OfficeOperator ReadOfficeOperator(const QString& path);
void WriteOfficeOperator(const QString& path, const OfficeOperator& values);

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
