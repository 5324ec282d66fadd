local function new_body(distance, speed, mass)
  return {x = distance, y = 0.0, z = distance * 0.05, vx = 0.0, vy = speed, vz = 0.0, mass = mass}
end

local function square_root(value)
  local root = (value + 1.0) * 0.5
  for _ = 1, 6 do root = (root + value / root) * 0.5 end
  return root
end

local function advance(bodies, dt)
  local count = #bodies
  for i = 1, count do
    local a = bodies[i]
    for j = i + 1, count do
      local b = bodies[j]
      local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
      local squared = dx * dx + dy * dy + dz * dz
      local pull = dt / (squared * square_root(squared))
      local towards_b, towards_a = b.mass * pull, a.mass * pull
      a.vx = a.vx - dx * towards_b
      a.vy = a.vy - dy * towards_b
      a.vz = a.vz - dz * towards_b
      b.vx = b.vx + dx * towards_a
      b.vy = b.vy + dy * towards_a
      b.vz = b.vz + dz * towards_a
    end
  end
  for i = 1, count do
    local body = bodies[i]
    body.x = body.x + dt * body.vx
    body.y = body.y + dt * body.vy
    body.z = body.z + dt * body.vz
  end
end

local bodies = {new_body(0.0, 0.0, 1.0)}
for i = 1, 5 do
  local distance = i * 1.5
  bodies[i + 1] = new_body(distance, 1.0 / square_root(distance), 0.0001)
end

for _ = 1, tonumber(arg[1]) do advance(bodies, 0.01) end
for _, body in ipairs(bodies) do print(string.format("%e %e", body.x, body.y)) end
