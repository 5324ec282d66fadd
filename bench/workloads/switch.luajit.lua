-- The twin of switch.lua for LuaJIT, which has no bitwise operators but the functions of its library `bit`.
local band, bor, bxor, rshift = bit.band, bit.bor, bit.bxor, bit.rshift

local function run(program, a)
  local b = 1
  for i = 1, #program do
    local op = program[i]
    if op == 0 then a = a + b
    elseif op == 1 then a = bxor(a, b)
    elseif op == 2 then b = band(b + 7, 255)
    elseif op == 3 then a = band(a * 3, 65535)
    elseif op == 4 then b = band(a, 1023)
    elseif op == 5 then a = rshift(a, 1)
    elseif op == 6 then a = bor(a, 16)
    else a = a + i - 1
    end
  end
  return a
end

local program, seed = {}, 1
for i = 1, 1000 do
  seed = (seed * 75 + 74) % 65537
  program[i] = seed % 8
end

local total = 0
for round = 0, tonumber(arg[1]) - 1 do total = total + run(program, round) end
print(total)
