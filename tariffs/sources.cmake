list(APPEND VARLENDO_CORE_SOURCES
  tariffs/TariffRecord.cpp tariffs/TariffLists.cpp tariffs/TariffExport.cpp tariffs/TariffHelp.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  tariffs/Tariffario.cpp tariffs/TrovaTariffario.cpp tariffs/TariffeScontate.cpp
  tariffs/ExpTariffario.cpp tariffs/StampaTariffa.cpp
)
