list(APPEND VARLENDO_CORE_SOURCES
  clients/ClientLists.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  clients/TrovaClienti.cpp clients/DaRinnovare.cpp
)
