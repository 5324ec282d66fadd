-- A class takes copies of its parent's methods, so that a call looks in one table only.
local function class(parent)
  local methods = {}
  for name, method in pairs(parent or {}) do methods[name] = method end
  methods.__index = methods
  return methods
end

local Shape = class()
function Shape:area() return self.size end
function Shape:scaled(factor) return self.size * factor end

local Square = class(Shape)
function Square:area() return self.size * self.size end

local Strip = class(Shape)
function Strip:area() return self.size * 3 end
function Strip:scaled(factor) return self:area() + factor end

local classes = {Shape, Square, Strip}
local shapes, scalables = {}, {}
for i = 0, 99 do
  shapes[i + 1] = setmetatable({size = i}, classes[i % 3 + 1])
  scalables[i + 1] = shapes[i + 1]
end

local total = 0
for round = 0, tonumber(arg[1]) - 1 do
  for i = 1, 100 do total = total + shapes[i]:area() + scalables[i]:scaled(round) end
end
print(total)
