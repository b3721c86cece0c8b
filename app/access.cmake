# Access: password file and check, help texts, information and credits windows.
list(APPEND VARLENDO_CORE_SOURCES
  app/Crypt.cpp app/PasswordStore.cpp app/HelpTexts.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  app/Password.cpp app/CambiaPassword.cpp
  app/Info.cpp app/Splash.cpp
)
