# Imported targets wx::base, wx::net, wx::core, wx::richtext built from wx-config,
# so that the station service links the non-GUI layers only.
find_program(WX_CONFIG wx-config REQUIRED)
execute_process(COMMAND ${WX_CONFIG} --cxxflags base OUTPUT_VARIABLE _wx_cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_wx_cxxflags UNIX_COMMAND "${_wx_cxxflags}")

function(_norvane_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  add_library(wx::${name} INTERFACE IMPORTED GLOBAL)
  target_compile_options(wx::${name} INTERFACE ${_wx_cxxflags})
  target_link_libraries(wx::${name} INTERFACE ${_libs})
endfunction()

_norvane_wx_target(base base)
_norvane_wx_target(net "net,base")
_norvane_wx_target(core "core,base")
_norvane_wx_target(richtext "richtext,core,base")
