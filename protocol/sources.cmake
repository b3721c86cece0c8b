# The protocol register: its record, numbering and settings, lists and help
# texts in the core; its windows in the GUI.
list(APPEND VARLENDO_CORE_SOURCES
  protocol/ProtocolRecord.cpp protocol/ProtocolSettings.cpp protocol/ProtocolLists.cpp
  protocol/ProtocolHelp.cpp protocol/ProtocolNumbering.cpp
)
list(APPEND VARLENDO_GUI_SOURCES
  protocol/ProtocolWindowState.cpp protocol/MenuProtocollo.cpp protocol/Protocollo.cpp protocol/Numerazione.cpp protocol/TrovaProtocollo.cpp
  protocol/RiepProtocollo.cpp protocol/ExpProtocollo.cpp protocol/StampaProtocollo.cpp
)
