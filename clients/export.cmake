list(APPEND VARLENDO_CORE_SOURCES
  clients/ClientExport.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  clients/ExpClienti.cpp clients/Cartella.cpp clients/AllegaCartella.cpp
)
