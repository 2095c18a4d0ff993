package vantor.android.membership;

import vantor.bridge.membership.FindOrCreateMemberCallbackProxy.UnityProxy;

/** The member of an identity, created with the profile (and the age and gender set here) when there is none. */
public final class FindOrCreateMemberCommand extends MembershipCommand<FindOrCreateMemberCommand, UnityProxy> {
    private final Identity identity;
    private final MemberProfile profile;
    private Integer age, gender;

    public FindOrCreateMemberCommand(Identity identity, MemberProfile profile) {
        super(UnityProxy.class);
        this.identity = identity;
        this.profile = profile;
    }

    public synchronized FindOrCreateMemberCommand setAge(int age) {
        this.age = age;
        return this;
    }

    public synchronized FindOrCreateMemberCommand setGender(int gender) {
        this.gender = gender;
        return this;
    }

    public Identity getIdentity() { return identity; }
    public MemberProfile getProfile() { return profile; }

    @Override
    void checkArguments() {
        require(identity != null, "FindOrCreateMemberCommand needs an identity");
        if (profile == null) throw new EmptyProfileException("FindOrCreateMemberCommand needs a profile");
    }

    @Override
    public void execute() {
        run(o -> {
            Integer a, g;
            synchronized (this) {
                a = age;
                g = gender;
            }
            Object[] found = service().findOrCreate(identity, profile, a, g);
            String member = json(found[0]);
            boolean created = (Boolean) found[1];
            return (p, t, i, c, e) -> p.onFindOrCreateMember(t, i, member, created, c, e);
        }, (p, t, i, c, e) -> p.onFindOrCreateMember(t, i, NONE, false, c, e));
    }
}
