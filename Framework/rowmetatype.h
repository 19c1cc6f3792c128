#pragma once

// Registers the database row type "QMap<QVariant,QVariant>", so rows can travel in queued signals.
void registerRowMetaType();
