# Access: password file and check, help texts, help/information/credits
# windows, date picker.
list(APPEND VARLENDO_CORE_SOURCES
  app/Crypt.cpp app/IniFile.cpp app/PasswordStore.cpp app/HelpTexts.cpp app/MailLink.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  app/WindowLook.cpp
  app/Password.cpp app/CambiaPassword.cpp
  app/Guida.cpp app/Info.cpp app/Splash.cpp app/Calendario.cpp
)
