list(APPEND VARLENDO_CORE_SOURCES
  clients/ClientRecord.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
)
list(APPEND VARLENDO_GUI_SOURCES
  clients/Anagrafica.cpp
)
