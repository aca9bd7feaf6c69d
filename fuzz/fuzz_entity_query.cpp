// Entity-search term normalisation on arbitrary terms, with and without the
// "Person" type.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graph/mod/entity_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view term(reinterpret_cast<const char*>(data), size);
    (void)normalize_entity_query(term, "Person");
    (void)normalize_entity_query(term, "");
    return 0;
}
