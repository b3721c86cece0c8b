list(APPEND VARLENDO_CORE_SOURCES
  common/Cp1252.cpp common/TextRoutines.cpp common/RecordLayout.cpp common/RecordArchive.cpp
  common/SafeFile.cpp common/Env.cpp common/CardProtocol.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  common/Seams.cpp common/Widgets.cpp common/CardInput.cpp common/CardBinding.cpp
)
