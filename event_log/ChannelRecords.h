#pragma once
// The alarm-server host name that "SNTQ INIT" rows show: a Settings.ini value, section
// "Settings", read by the main window and handed to the decoder as
// TLogDecoderServices::AlarmServerHost. An empty value there shows this default.
inline constexpr const char* AlarmServerHostKey = "AlarmServerHost";
inline constexpr const char* DefaultAlarmServerHost = "SENTIQ";
