list(APPEND VARLENDO_CORE_SOURCES
  services/ServiceHelp.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  services/MenuServizi.cpp
)
