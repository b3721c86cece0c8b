list(APPEND VARLENDO_CORE_SOURCES
  tools/Checks.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  tools/CheckWindow.cpp tools/CheckTools.cpp
  tools/PartitaIVA.cpp tools/CodFisc.cpp tools/Carta.cpp tools/Iban.cpp
)
