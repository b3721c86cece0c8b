list(APPEND VARLENDO_CORE_SOURCES
  clients/ClientRecord.cpp clients/ClientHelp.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  clients/Anagrafica.cpp
)
