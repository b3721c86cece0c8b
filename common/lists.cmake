list(APPEND VARLENDO_CORE_SOURCES
  common/ListLines.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  common/ListWindow.cpp common/SearchWindow.cpp
)
