#pragma once
// One entity with its neighbouring relations and supporting messages.
#include <cstdint>
#include <optional>

#include "store/db.h"
#include "util/json.h"
#include "util/result.h"

enum class EvidenceKind { entity, relation };

// The messages tied to an entity (newest first) or a relation (oldest
// first) by evidence rows, at most limit, as message objects; rows that do
// not fit are left out. The error is a database error text.
Result<Json> load_evidence_messages(const Connection& conn, EvidenceKind kind, std::int64_t id, std::int64_t limit);

// The entity detail object; nothing when no entity has that id. An entity
// row with a column of the wrong kind is an error, like a database error.
Result<std::optional<Json>> load_entity_detail(const Connection& conn, std::int64_t id);
