list(APPEND VARLENDO_GUI_SOURCES
  common/Report.cpp common/ListReport.cpp common/InfoSheet.cpp
)
