local function class()
  local methods = {}
  methods.__index = methods
  return methods
end

local Vector = class()
local function new_vector(x, y) return setmetatable({x = x, y = y}, Vector) end
function Vector:get_x() return self.x end
function Vector:get_y() return self.y end
function Vector:set_x(value) self.x = value end
function Vector:set_y(value) self.y = value end
function Vector:plus(other) return new_vector(self.x + other:get_x(), self.y + other:get_y()) end
function Vector:minus(other) return new_vector(self.x - other:get_x(), self.y - other:get_y()) end
function Vector:times(factor) return new_vector(self.x * factor, self.y * factor) end
function Vector:dot(other) return self.x * other:get_x() + self.y * other:get_y() end

local function square_root(value)
  local root = (value + 1.0) * 0.5
  for _ = 1, 8 do root = (root + value / root) * 0.5 end
  return root
end

local Ball = class()
local function new_ball(id, position, velocity) return setmetatable({id = id, position = position, velocity = velocity}, Ball) end
function Ball:get_position() return self.position end
function Ball:get_velocity() return self.velocity end
function Ball:set_velocity(value) self.velocity = value end
function Ball:move(size)
  self.position = self.position:plus(self.velocity)
  local position, velocity = self.position, self.velocity
  if position:get_x() < 0.0 or position:get_x() > size then velocity:set_x(0.0 - velocity:get_x()) end
  if position:get_y() < 0.0 or position:get_y() > size then velocity:set_y(0.0 - velocity:get_y()) end
end

local Items = class()
local function new_items() return setmetatable({items = {}, count = 0}, Items) end
function Items:add(item)
  self.count = self.count + 1
  self.items[self.count] = item
end
function Items:get(index) return self.items[index + 1] end

local Bounce = class()
function Bounce:meet(first, second)
  local apart = first:get_position():minus(second:get_position())
  local squared = apart:dot(apart)
  if squared >= 400.0 then return end
  local distance = square_root(squared)
  self.crowding = self.crowding + (20.0 - distance)
  if squared >= 4.0 * self.radius * self.radius or distance == 0.0 then return end
  local normal = apart:times(1.0 / distance)
  local closing = first:get_velocity():minus(second:get_velocity()):dot(normal)
  if closing >= 0.0 then return end
  first:set_velocity(first:get_velocity():minus(normal:times(closing)))
  second:set_velocity(second:get_velocity():plus(normal:times(closing)))
  self.collisions = self.collisions + 1
  self.checksum = (self.checksum + first.id * 41 + second.id) % 1000003
end

local function each_pair(balls, action)
  for i = 0, balls.count - 1 do
    local first = balls:get(i)
    for j = i + 1, balls.count - 1 do action:meet(first, balls:get(j)) end
  end
end

local balls, seed = new_items(), 3
local function random()
  seed = (seed * 1103 + 12345) % 65536
  return seed
end
for id = 0, 39 do
  local x = random() % 1000 * 0.1
  local y = random() % 1000 * 0.1
  local vx = (random() % 100 - 50) * 0.02
  local vy = (random() % 100 - 50) * 0.02
  balls:add(new_ball(id, new_vector(x, y), new_vector(vx, vy)))
end

local bounce = setmetatable({radius = 2.5, collisions = 0, checksum = 0, crowding = 0.0}, Bounce)
for _ = 1, tonumber(arg[1]) do
  for i = 0, balls.count - 1 do balls:get(i):move(100.0) end
  each_pair(balls, bounce)
end

local energy = 0.0
for i = 0, balls.count - 1 do
  local velocity = balls:get(i):get_velocity()
  energy = energy + velocity:dot(velocity)
end
print(string.format("%d %d %e %e %e", bounce.collisions, bounce.checksum, bounce.crowding, energy, balls:get(39):get_position():get_x()))
