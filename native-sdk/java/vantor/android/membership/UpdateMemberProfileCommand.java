package vantor.android.membership;

import vantor.bridge.membership.UpdateMemberProfileCallbackProxy.UnityProxy;

/** Replaces the current member's profile. */
public final class UpdateMemberProfileCommand extends MembershipCommand<UpdateMemberProfileCommand, UnityProxy> {
    private final MemberProfile profile;

    public UpdateMemberProfileCommand(MemberProfile profile) {
        super(UnityProxy.class);
        this.profile = profile;
    }

    public MemberProfile getMemberProfile() { return profile; }

    @Override
    void checkArguments() {
        if (profile == null) throw new EmptyProfileException("UpdateMemberProfileCommand needs a profile");
        if (profile.problem() != null) throw profile.problem();
    }

    @Override
    public void execute() {
        run(o -> {
            service().updateProfile(profile);
            return (p, t, i, c, e) -> p.onUpdateMemberProfile(t, i, c, e);
        }, (p, t, i, c, e) -> p.onUpdateMemberProfile(t, i, c, e));
    }
}
