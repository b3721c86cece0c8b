list(APPEND VARLENDO_CORE_SOURCES
  common/Spreadsheet.cpp common/ExportTable.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  common/ExportWindow.cpp
)
