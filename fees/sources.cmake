list(APPEND VARLENDO_CORE_SOURCES
  fees/FeeSummary.cpp fees/FeeHelp.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  fees/MenuRiepCosti.cpp fees/RiepCosti.cpp
)
