package vantor.android.membership;

import java.util.LinkedHashMap;
import java.util.Map;

import vantor.android.VantorException;

/** A member's name, status, gender (0 male, 1 female, 2 other), age and picture address. */
public final class MemberProfile {
    public static final String[] GENDERS = {"Male", "Female", "Other"};

    private String name;
    private String status = "";
    private int gender = 2;
    private int age;
    private String pictUrl = "";

    public MemberProfile(String name) {
        this.name = name == null ? "" : name;
    }

    public synchronized MemberProfile copy() {
        MemberProfile p = new MemberProfile(name);
        p.status = status;
        p.gender = gender;
        p.age = age;
        p.pictUrl = pictUrl;
        return p;
    }

    public synchronized String getName() { return name; }
    public synchronized void setName(String name) { this.name = name == null ? "" : name; }
    public synchronized String getStatus() { return status; }
    public synchronized void setStatus(String status) { this.status = status == null ? "" : status; }
    public synchronized int getGender() { return gender; }
    public synchronized void setGender(int gender) { this.gender = gender; }
    public synchronized int getAge() { return age; }
    public synchronized void setAge(int age) { this.age = age; }
    public synchronized String getPictUrl() { return pictUrl; }
    public synchronized void setPictUrl(String pictUrl) { this.pictUrl = pictUrl == null ? "" : pictUrl; }

    /** Why the profile cannot be a member's, or null. */
    public synchronized VantorException problem() {
        if (name.isEmpty()) return new EmptyProfileException("a member profile needs a name");
        if (gender < 0 || gender >= GENDERS.length) return new InvalidProfileException("no gender number " + gender);
        if (age < 0) return new InvalidProfileException("an age cannot be negative (" + age + ")");
        return null;
    }

    /** {"name", "status", "gender" (by name), "age", "pictUrl"}; a profile that is not valid cannot be written. */
    public synchronized Map<String, Object> toJson() {
        VantorException p = problem();
        if (p != null) throw p;
        return toJsonUnchecked();
    }

    public synchronized Map<String, Object> toJsonUnchecked() {
        Map<String, Object> m = new LinkedHashMap<>();
        m.put("name", name);
        m.put("status", status);
        m.put("gender", gender >= 0 && gender < GENDERS.length ? GENDERS[gender] : "Other");
        m.put("age", (long) age);
        m.put("pictUrl", pictUrl);
        return m;
    }

    @Override
    public synchronized String toString() { return "MemberProfile{" + name + "}"; }
}
