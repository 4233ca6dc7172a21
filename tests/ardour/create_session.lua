-- Makes the session: a stereo bus with a click generator, the plug-in and a
-- second click generator of the opposite sign, and the range to export.
-- Checks the latency Ardour reads and saves with no noise and no flutter, so
-- an export holds the clicks before the plug-in, moved by it alone, beside
-- the clicks after it.
local common = dofile(arg[1] .. "/common.lua")

local GENERATOR_POSITION = 0
local PLUGIN_POSITION = 1
local MARKER_POSITION = 2
local STEREO = 2
-- The generator's first parameter: its click's level.
local LEVEL_PARAMETER = 0

local function add(bus, processor, position, what)
	if processor:isnil() then
		common.fail("Ardour could not make an instance of " .. what)
	end
	if bus:add_processor_by_index(processor, position, nil, true) ~= 0 then
		common.fail("Ardour could not insert " .. what .. " on the bus")
	end
end

common.run(function(dir, name)
	return create_session(dir, name, common.SAMPLE_RATE)
end, function(session)
	local info = common.find_plugin_info(common.type_name)
	print(string.format("found %s by %s as %s (%s)", info.name, info.creator, common.type_name, info.unique_id))

	local bus = session:new_audio_route(STEREO, STEREO, nil, 1, common.BUS_NAME, ARDOUR.PresentationInfo.Flag.AudioBus,
		ARDOUR.PresentationInfo.max_order):front()
	add(bus, ARDOUR.LuaAPI.new_plugin(session, common.GENERATOR_NAME, ARDOUR.PluginType.Lua, ""), GENERATOR_POSITION,
		"the click generator")
	local processor = ARDOUR.LuaAPI.new_plugin(session, info.unique_id, info.type, "")
	add(bus, processor, PLUGIN_POSITION, info.name)
	local marker = ARDOUR.LuaAPI.new_plugin(session, common.GENERATOR_NAME, ARDOUR.PluginType.Lua, "")
	add(bus, marker, MARKER_POSITION, "the second click generator")
	if not ARDOUR.LuaAPI.set_processor_param(marker, LEVEL_PARAMETER, common.MARKER_LEVEL) then
		common.fail("Ardour refused the second generator's level")
	end
	common.check_latency(processor)

	session:locations():add_range(Temporal.timepos_t(0), Temporal.timepos_t(common.EXPORT_SAMPLES))
		:set_name(common.EXPORT_RANGE_NAME)
	common.set_normalised(processor, "noise", 0)
	common.set_normalised(processor, "depth", 0)
	common.save(session)
end)
