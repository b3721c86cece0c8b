list(APPEND VARLENDO_CORE_SOURCES
  services/ServiceRecord.cpp services/ServiceLists.cpp services/ServiceExport.cpp services/ServiceHelp.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  services/MenuServizi.cpp services/Servizi.cpp services/TrovaServizi.cpp services/NonPagati.cpp
  services/ExpServizi.cpp services/StampaServizio.cpp
)
