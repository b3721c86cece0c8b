list(APPEND VARLENDO_CORE_SOURCES
)
list(APPEND VARLENDO_GUI_SOURCES
  app/Shell.cpp app/WindowTable.cpp
  app/Avvio.cpp
)
