#pragma once

#include "app/file_object.h"
#include "engine/analysis.h"
#include "engine/fixed_text.h"

#include <cstdint>
#include <memory>

namespace cotejo {

class ErrorService;

using ModulePath = FixedText<200>; // NOMBREARCHIVO1, NOMBREARCHIVO2

// The three global variables; blank at start.
struct Globals {
    ModulePath NOMBREARCHIVO1;
    ModulePath NOMBREARCHIVO2;
    SummaryName ARCHIVO_RESUMEN;
};

// Request and response codes of the thread.
struct RequestCodes {
    std::uint8_t GLOBALREQUEST = 0;
    std::uint8_t GLOBALRESPONSE = 0;
    std::int32_t VCRREQUEST = 0;
};

constexpr std::uint8_t kRequestCompleted = 1;
constexpr std::uint8_t kRequestCancelled = 2;

// DICTIONARY: the file objects of ARCHIVO1, ARCHIVO2, RESUMEN and AYUDA with their handles.
class Dictionary {
public:
    Dictionary(ErrorService& errors, Globals& globals);
    ~Dictionary(); // closes each file as many times as it is still open, in creation order
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    TextFileObject& ACCESS_ARCHIVO1() { return *m_archivo1; }
    TextFileObject& ACCESS_ARCHIVO2() { return *m_archivo2; }
    SummaryFileObject& ACCESS_RESUMEN() { return *m_resumen; }
    TextFileObject& ACCESS_AYUDA() { return *m_ayuda; }
    RelationHandle& RELATE_ARCHIVO1() { return *m_relate_archivo1; }
    RelationHandle& RELATE_ARCHIVO2() { return *m_relate_archivo2; }
    RelationHandle& RELATE_RESUMEN() { return *m_relate_resumen; }
    RelationHandle& RELATE_AYUDA() { return *m_relate_ayuda; }

    static constexpr const char* kResumenName = "RESUMEN";
    static constexpr const char* kAyudaName = "ayuda.txt";

private:
    std::unique_ptr<TextFileObject> m_archivo1;
    std::unique_ptr<TextFileObject> m_archivo2;
    std::unique_ptr<SummaryFileObject> m_resumen;
    std::unique_ptr<TextFileObject> m_ayuda;
    std::unique_ptr<RelationHandle> m_relate_archivo1;
    std::unique_ptr<RelationHandle> m_relate_archivo2;
    std::unique_ptr<RelationHandle> m_relate_resumen;
    std::unique_ptr<RelationHandle> m_relate_ayuda;
};

} // namespace cotejo
