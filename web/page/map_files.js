// Which chosen or dropped files are maps, and what the page says of a folder that holds none.

export const isMapName = (name) => /\.wwd$/i.test(name);

export const NoMapInFolder = 'That folder holds no .WWD map. Another map or folder can be chosen.';
