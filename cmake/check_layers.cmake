# Checks that every include and every forward declaration of a class in a source tree points down the layer
# order below, and that every source file belongs to a layer. Run with: cmake -DSOURCE_DIR=<folder holding core/, store/, ...> -P check_layers.cmake
#
# Layers from the bottom up. A file may include its own layer and any layer listed above its own line; layers
# on one line are peers and never include each other. A layer is a folder of src/ (ui/<folder> for the
# interface). Where a lower layer must reach a higher one, it declares an interface, a signal or a callback
# that the higher layer fills in.
set(layers
    "core"                     # records, clock, log, texts; interfaces the engine modules share
    "store"                    # database, queries, change bus
    "platform"                 # operating-system facilities
    "tracking cloud analysis"  # engines, side by side
    "ui/style"                 # theme roles, icons, style sheet
    "ui/state"                 # async state and providers' base
    "ui/providers"             # process-wide providers (locale, theme, profile, auth)
    "ui/text"                  # two-language texts and the language switch
    "ui/kit"                   # shared widgets and painters
    "ui/components"            # larger drawn views (timelines, sunburst, calendars)
    "ui/context"               # AppContext: the long-lived services the pages are made with
    "ui/pages ui/dialogs"      # pages (which may share pieces) and stand-alone dialogs
    "ui/notices"               # remote configuration, notices, the update offer and its dialog
    "ui/shell"                 # title bar, navigation, the page destinations
    "ui/root"                  # the root application widget, splash and exit form
    "ui/tools"                 # the screenshot tool
    "app")                     # start-up and main()

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(rank 0)
foreach(line IN LISTS layers)
    string(REPLACE " " ";" peers "${line}")
    foreach(layer IN LISTS peers)
        set("rank_${layer}" ${rank})
    endforeach()
    math(EXPR rank "${rank} + 1")
endforeach()

# The layer of a path relative to SOURCE_DIR (ui/<folder>, else the first folder), or "" when none is listed.
function(layer_of path out)
    set(found "")
    foreach(pattern "^([^/]+/[^/]+)/" "^([^/]+)/")
        if(path MATCHES "${pattern}")
            set(candidate "${CMAKE_MATCH_1}")
            if(DEFINED "rank_${candidate}")
                set(found "${candidate}")
                break()
            endif()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
if(NOT sources)
    message(FATAL_ERROR "No sources under ${SOURCE_DIR}")
endif()
# Where each class or struct is defined (at namespace level in a header), so that a forward declaration
# counts like an include of that header. A name defined in more than one layer is left out.
foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.h$")
        continue()
    endif()
    layer_of("${source}" layer)
    file(STRINGS "${SOURCE_DIR}/${source}" definitions REGEX "^(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^;]*$")
    foreach(definition IN LISTS definitions)
        string(REGEX REPLACE "^(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*).*$" "\\2" name "${definition}")
        if(NOT DEFINED "defined_in_${name}")
            set("defined_in_${name}" "${layer}")
            set("header_of_${name}" "${source}")
        elseif(NOT "${defined_in_${name}}" STREQUAL "${layer}")
            set("defined_in_${name}" "")
        endif()
    endforeach()
endforeach()

# Adds a fault when `from` may not reach the layer `to`; `what` names the reference.
macro(check_reference what)
    if(NOT to STREQUAL "" AND NOT to STREQUAL from)
        if(rank_${to} GREATER rank_${from})
            list(APPEND faults "${source} ${what}: ${from} is below ${to}")
        elseif(rank_${to} EQUAL rank_${from})
            list(APPEND faults "${source} ${what}: ${from} and ${to} are peers")
        endif()
    endif()
endmacro()

set(faults "")
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        list(APPEND faults "${source} is in no layer")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${include}")
        layer_of("${target}" to) # none for a generated header
        check_reference("includes ${target}")
    endforeach()
    file(STRINGS "${SOURCE_DIR}/${source}" declarations REGEX "^(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*;")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE "^(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*).*$" "\\2" name "${declaration}")
        set(to "${defined_in_${name}}") # none for a name of Qt or of several layers
        check_reference("declares ${name} of ${header_of_${name}}")
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes and declarations that do not point down the layers:\n  ${text}")
endif()
