# The window layer the work areas are made of: seams, card input and binding,
# list, search and export windows, the report engine, and the shared windows
# (help, date picker) and the year choice of the yearly registers.
list(APPEND VARLENDO_GUI_SOURCES
  ui/Seams.cpp ui/Language.cpp ui/Widgets.cpp ui/WindowSet.cpp ui/WindowLook.cpp
  ui/CardInput.cpp ui/CardBinding.cpp ui/CardWindow.cpp ui/FileField.cpp
  ui/ListWindow.cpp ui/SearchWindow.cpp ui/ExportWindow.cpp
  ui/Report.cpp ui/ListReport.cpp ui/InfoSheet.cpp ui/DocumentPrint.cpp
  ui/Guida.cpp ui/Calendario.cpp
  ui/YearChoice.cpp
)
