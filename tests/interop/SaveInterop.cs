// Writes and reads the saved-game classes with the .NET runtime's own binary formatter, so the game's reader
// and writer can be checked against an independent implementation of the same stream format.
//
//   SaveInterop.exe write-sample OUT | write-template OUT | write-edge OUT
//   SaveInterop.exe dump IN        (one line per value; floats as their bit patterns)
//
// Build with: mcs -out:Facility.exe SaveInterop.cs (the assembly is named like the game's library, so the
// formatter resolves the classes of files our writer produced).
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class SaveableLevelObject {
    public string id;
    public string RoomID;
    public bool EventActivated;
    public bool roomEntered;
    public int EventState;
    public float posX;
    public float posY;
    public float posZ;
    public float rotX;
    public float rotY;
    public float rotZ;
    public float rotW;
    public int roomShape;
}

[Serializable]
public class SaveableCellData {
    public int id;
    public string str;
    public int s1;
    public int it;
    public int pickSound;
    public bool used;
    public bool cupUsed;
    public string cupName;
    public string[] clipboardItems;
    public int battery;
}

[Serializable]
public class NTF_save {
    public bool activated;
    public bool playerDetected;
    public bool vyr173Detected;
    public bool vyr173OnMe;
    public bool vyr173Captured;
}

[Serializable]
public class ME_RoomData {
    public float posx;
    public float posz;
}

public class SaveLoad {
    [Serializable]
    public class LevelSaveable {
        public int SaveVersion;
        public string SaveTime;
        public int difficulty;
        public List<string> achievements;
        public bool Ach_console_used;
        public List<SaveableLevelObject> ots_list;
        public List<ME_RoomData> MapEditor_RoomData;
        public bool AWEnabled;
        public bool OWEnabled;
        public float RDC_rotation;
        public bool vyr008_closed;
        public bool vyr008_teleported1;
        public bool vyr008_teleported2;
        public float vyr008_infection;
        public bool vyr035_walk;
        public bool vyr035_walk2;
        public int vyr035_gasTimes;
        public bool vyr049_first;
        public bool vyr049_generator;
        public bool vyr049_elevators;
        public bool vyr049_spawned;
        public float[] VYR1025states;
        public float timer427;
        public float eyedropseffectTimer;
        public float eyedropseffect;
        public bool eyedropseffectmblur;
        public bool using427;
        public bool wearing714;
        public int wearingVest;
        public string AccessCode;
        public string MTCode;
        public bool VYR173_canmove;
        public bool VYR173_captured;
        public bool VYR106_timing;
        public bool VYR106_gotoplayer;
        public bool VYR106_captured;
        public int VYR_106_timer;
        public float VYR106_towalk;
        public float room106_magnet;
        public float room106_sound;
        public bool room106_cantrun;
        public bool vyr096_angered;
        public bool vyr096_run;
        public int vyr173ntf;
        public List<NTF_save> ntf;
        public float Injuries;
        public float Bloodloss;
        public float blurAmount;
        public float runSpeed;
        public float walkSpeed;
        public int maxStamina;
        public float addRotAngle;
        public float addAngle;
        public bool superman;
        public List<SaveableCellData> items;
        public int s1;
        public int s2;
        public int cellS1;
        public int cellS2;
        public int olds1;
        public int ntfZone;
        public bool ntf_spawned;
        public bool[] ntf_announc;
        public int mapSeed;
        public string originalSeed;
        public int refinedItems;
        public int roomsCount;
        public int roomsFounded;
        public bool lczlockdown;
        public bool vyr895video;
        public bool RDCUsed;
        public bool firstEnterToHCZ;
    }
}

public static class SaveInterop {
    static SaveableLevelObject Room(string id, string roomId, float x, float y, float z, int shape) {
        var o = new SaveableLevelObject();
        o.id = id; o.RoomID = roomId; o.posX = x; o.posY = y; o.posZ = z;
        o.rotX = 0f; o.rotY = 0.70710677f; o.rotZ = 0f; o.rotW = 0.70710677f;
        o.roomShape = shape;
        return o;
    }

    // A saved game that exercises every member kind: repeated classes, shared literal strings (the formatter
    // writes them as references), lists with spare capacity, null runs of every length, null texts and lists.
    static SaveLoad.LevelSaveable Sample() {
        var r = new SaveLoad.LevelSaveable();
        r.SaveVersion = 8;
        r.SaveTime = "05/03/2024 21:07:09";
        r.difficulty = 2;
        r.achievements = new List<string> { "106", "049", "console" };
        r.Ach_console_used = true;
        r.ots_list = new List<SaveableLevelObject>();
        var start = Room("room2storage", "room2storage_41020", 41f, 0f, 20.5f, 2);
        start.EventActivated = true; start.roomEntered = true; start.EventState = 3;
        r.ots_list.Add(start);
        r.ots_list.Add(Room("room3tunnel", "room3tunnel_-20062", -20.5f, 0f, 61.5f, 4));
        var radio = Room("radio", "87", 40.25f, 1.5f, 19.75f, 0);
        radio.rotX = 0.1f; radio.rotY = -0.2f; radio.rotZ = 1e-7f; radio.rotW = -0.9746794f;
        r.ots_list.Add(radio);
        r.ots_list.Add(Room("radio", "", 3.4028235e38f, -1.17549435e-38f, 0f, 0));
        r.ots_list.Add(Room("", null, 0f, 0f, 0f, 0));
        r.MapEditor_RoomData = null;
        r.AWEnabled = true;
        r.RDC_rotation = -45.5f;
        r.vyr008_teleported2 = true;
        r.vyr008_infection = 0.3f;
        r.vyr035_gasTimes = 2;
        r.vyr049_generator = true;
        r.VYR1025states = new float[] { 0f, 12.5f, 0.25f, 100f, 0f, 3f };
        r.timer427 = 1234.5f;
        r.eyedropseffectTimer = 7f;
        r.eyedropseffect = 0.5f;
        r.using427 = true;
        r.wearingVest = 1;
        r.AccessCode = "4831";
        r.MTCode = "";
        r.VYR173_canmove = true;
        r.VYR106_captured = true;
        r.VYR_106_timer = -1;
        r.VYR106_towalk = 2.75f;
        r.room106_magnet = 90f;
        r.room106_sound = -90f;
        r.vyr096_run = true;
        r.vyr173ntf = 4;
        r.ntf = new List<NTF_save>();
        var squad = new NTF_save(); squad.activated = true; squad.vyr173Detected = true;
        r.ntf.Add(squad);
        var carrier = new NTF_save(); carrier.vyr173OnMe = true; carrier.vyr173Captured = true;
        r.ntf.Add(carrier);
        r.Injuries = 1.25f;
        r.Bloodloss = 0.75f;
        r.blurAmount = 0.9f;
        r.runSpeed = 6.5f;
        r.walkSpeed = 3.2f;
        r.maxStamina = 100;
        r.addRotAngle = -0.001f;
        r.addAngle = 12f;
        r.items = new List<SaveableCellData>();
        for (int i = 0; i < 10; ++i) {
            var cell = new SaveableCellData();
            cell.id = i;
            cell.str = "";
            r.items.Add(cell);
        }
        r.items[0].str = "radio"; r.items[0].used = true; r.items[0].battery = 87; r.items[0].pickSound = 2;
        r.items[1].str = "clipboard"; r.items[1].used = true; r.items[1].s1 = 0;
        r.items[1].clipboardItems = new string[20];
        r.items[1].clipboardItems[0] = "key1"; r.items[1].clipboardItems[1] = "radio"; r.items[1].clipboardItems[3] = "";
        r.items[2].str = "cup"; r.items[2].used = true; r.items[2].cupUsed = true; r.items[2].cupName = "Coffee";
        r.items[3].str = "gasmask"; r.items[3].used = true; r.items[3].s1 = 1; r.items[3].it = 5;
        r.items[4].clipboardItems = new string[300];
        r.items[4].clipboardItems[0] = "nav";
        r.s1 = 5; r.s2 = 0; r.cellS1 = 3; r.cellS2 = -1; r.olds1 = 5;
        r.ntfZone = 2;
        r.ntf_spawned = true;
        r.ntf_announc = new bool[] { true, false, true };
        r.mapSeed = -123456789;
        r.originalSeed = "SEED 77";
        r.refinedItems = 3;
        r.roomsCount = 180;
        r.roomsFounded = 12;
        r.lczlockdown = true;
        r.RDCUsed = true;
        return r;
    }

    static SaveLoad.LevelSaveable Template() {
        var r = new SaveLoad.LevelSaveable();
        r.ots_list = new List<SaveableLevelObject>();
        r.ots_list.Add(Room("room1start", "", 20.5f, 0f, 41f, 1));
        r.ots_list.Add(Room("room2", "", 41f, 0f, 41f, 2));
        r.MapEditor_RoomData = new List<ME_RoomData>();
        for (int i = 0; i < 3; ++i) {
            var cell = new ME_RoomData(); cell.posx = 20.5f * i; cell.posz = -41f * i;
            r.MapEditor_RoomData.Add(cell);
        }
        return r;
    }

    // Empty lists and arrays, texts beyond ASCII, a list filled to its capacity, an older version.
    static SaveLoad.LevelSaveable Edge() {
        var r = new SaveLoad.LevelSaveable();
        r.SaveVersion = 7;
        r.SaveTime = "T\u00fcren \u2713 \u00e9t\u00e9";
        r.achievements = new List<string>();
        r.ots_list = new List<SaveableLevelObject>();
        for (int i = 0; i < 4; ++i) {
            r.ots_list.Add(Room("item" + (i % 7), (i % 3 == 0) ? null : "", i, -i, 0.5f * i, i % 6));
        }
        r.MapEditor_RoomData = new List<ME_RoomData>();
        r.VYR1025states = new float[0];
        r.ntf = new List<NTF_save>();
        r.items = new List<SaveableCellData>();
        var cell = new SaveableCellData(); cell.clipboardItems = new string[0]; cell.cupName = "";
        r.items.Add(cell);
        r.ntf_announc = new bool[0];
        r.originalSeed = "";
        return r;
    }

    static string Bits(float value) {
        return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("X8");
    }

    static void Dump(object value, string path, List<string> lines) {
        if (value == null) { lines.Add(path + "=null"); return; }
        if (value is int) { lines.Add(path + "=int:" + value); return; }
        if (value is float) { lines.Add(path + "=float:" + Bits((float)value)); return; }
        if (value is bool) { lines.Add(path + "=bool:" + ((bool)value ? "true" : "false")); return; }
        if (value is string) { lines.Add(path + "=text:" + value); return; }
        if (value is Array) {
            var array = (Array)value;
            lines.Add(path + "=array:" + array.Length);
            for (int i = 0; i < array.Length; ++i) Dump(array.GetValue(i), path + "[" + i + "]", lines);
            return;
        }
        if (value is IList) {
            var list = (IList)value;
            lines.Add(path + "=list:" + list.Count);
            for (int i = 0; i < list.Count; ++i) Dump(list[i], path + "[" + i + "]", lines);
            return;
        }
        lines.Add(path + "=record:" + value.GetType().Name);
        foreach (var field in value.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance)) {
            Dump(field.GetValue(value), path + "." + field.Name, lines);
        }
    }

    static void Write(object record, string path) {
        using (var file = File.Create(path)) new BinaryFormatter().Serialize(file, record);
    }

    public static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write-sample") { Write(Sample(), args[1]); return 0; }
        if (args.Length == 2 && args[0] == "write-template") { Write(Template(), args[1]); return 0; }
        if (args.Length == 2 && args[0] == "write-edge") { Write(Edge(), args[1]); return 0; }
        if (args.Length == 2 && args[0] == "dump") {
            object record;
            using (var file = File.OpenRead(args[1])) record = new BinaryFormatter().Deserialize(file);
            var lines = new List<string>();
            Dump(record, "root", lines);
            Console.Out.NewLine = "\n";
            foreach (var line in lines) Console.Out.WriteLine(line);
            return 0;
        }
        Console.Error.WriteLine("usage: SaveInterop.exe write-sample|write-template|write-edge OUT | dump IN");
        return 2;
    }
}
