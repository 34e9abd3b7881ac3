#pragma once
// Entries of the record groups, one file each; the record-type table of LogDecoder.cpp
// sends every type to one of them.
#include "LogRecordContext.h"

// Contact ID, KeyBus, inputs and outputs, Paradox serial and NXBUS records.
void DecodeAlarmPanelRecord(TLogRecordContext& Ctx);
// GPRS channel frames, alarm-server packets and remote-server records.
void DecodeChannelRecord(TLogRecordContext& Ctx);
// SMS headers and texts, SMS commands, calls and information messages.
void DecodeSmsCallRecord(TLogRecordContext& Ctx);
// Register dumps, modem identity, errors and answers, upgrade and voice-file records.
void DecodeModemRecord(TLogRecordContext& Ctx);
