list(APPEND VARLENDO_CORE_SOURCES
  tariffs/TariffRecord.cpp tariffs/TariffLists.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  tariffs/TrovaTariffario.cpp tariffs/StampaTariffa.cpp
)
