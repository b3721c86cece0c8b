# The schedule: records, reminder, lists and exports as data, help texts.
list(APPEND VARLENDO_CORE_SOURCES
  schedule/ScheduleRecord.cpp schedule/ScheduleLists.cpp schedule/ScheduleHelp.cpp
)
# The schedule window with its card, the search, the dated lists and exports,
# the whole-year export and the payment and confirmation lists.
list(APPEND VARLENDO_GUI_SOURCES
  schedule/ScheduleWindowState.cpp schedule/Scadenzario.cpp schedule/TrovaScadenzario.cpp
  schedule/ExpImminenti.cpp schedule/ExpGiornaliere.cpp schedule/ExpMensili.cpp schedule/ExpScadenzario.cpp
  schedule/Confermati.cpp schedule/NonConfermati.cpp schedule/DaConfermare.cpp
)
