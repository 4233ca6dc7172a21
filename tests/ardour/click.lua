ardour {
	["type"]    = "dsp",
	name        = "Spindrel Test Click",
	category    = "Utility",
	license     = "MIT",
	author      = "QOVANTRIX",
	description = [[Spindrel's Ardour test: a click every tenth of a second of transport time, silence while stopped]]
}

-- A click at fixed transport positions, so that two exports of the same
-- session put their clicks at the same places unless a processor delays them.
local CLICK_PERIOD = 4800
local CLICK_LEVEL = 0.5

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_run (ins, outs, n_samples)
	local rolling = Session:transport_rolling ()
	local start = Session:transport_sample ()
	for c = 1, #outs do
		local samples = outs[c]:array ()
		for i = 1, n_samples do
			local position = start + i - 1
			samples[i] = (rolling and position % CLICK_PERIOD == 0) and CLICK_LEVEL or 0
		end
	end
end
