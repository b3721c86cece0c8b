# The core layer: everything a test can call without a window (QtCore only).
list(APPEND VARLENDO_CORE_SOURCES
  core/Cp1252.cpp core/TextRoutines.cpp core/RecordLayout.cpp core/RecordArchive.cpp
  core/SafeFile.cpp core/FileLock.cpp core/Env.cpp core/CardProtocol.cpp core/ListLines.cpp
  core/Spreadsheet.cpp core/ExportTable.cpp core/IniFile.cpp core/MailLink.cpp
  core/HelpText.cpp core/AmountTotal.cpp core/StoredPath.cpp
  core/ArchiveFailure.cpp core/ArchiveCopy.cpp core/InParts.cpp
)
